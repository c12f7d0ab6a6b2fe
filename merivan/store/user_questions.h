#pragma once
// What the table store asks the user: the password of a protected table and
// the login of a database alias. The store declares the questions; the
// program hands it an answerer built on its window system.
#include <optional>
#include <string>

#include "merivan/platform/engine/odbc/odbc_table.h"
#include "merivan/platform/secret/secret_text.h"

namespace merivan {

class UserQuestions {
 public:
  virtual ~UserQuestions() = default;

  // The password of the table `tableNameUtf8`, saying that the last one was
  // wrong when `afterWrongPassword`; nullopt when the user cancels or there
  // is no way to ask.
  virtual std::optional<platform::SecretText> AskPassword(const std::string& tableNameUtf8,
                                                          bool afterWrongPassword) = 0;

  // The user name (`userUtf8` offered, editable) and password for the data
  // source `dataSourceUtf8`; nullopt as for AskPassword.
  virtual std::optional<engine::odbc::Login> AskLogin(const std::string& dataSourceUtf8,
                                                      const std::string& userUtf8) = 0;

  // Whether the questions can reach anybody. A login nobody can answer is
  // left to the database.
  virtual bool CanAsk() const = 0;
};

}  // namespace merivan
