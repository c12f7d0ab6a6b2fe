/*
 * Passes the table store's password and login questions on to the window system, rebuilding a
 * login answer as an ODBC login by moving its user and password out.
 */
#include "merivan/window_questions.h"

namespace merivan {

std::optional<platform::SecretText> WindowQuestions::AskPassword(const std::string& tableNameUtf8,
                                                                 bool afterWrongPassword) {
  return windowSystem_.AskPassword(tableNameUtf8, afterWrongPassword);
}

std::optional<engine::odbc::Login> WindowQuestions::AskLogin(const std::string& dataSourceUtf8,
                                                             const std::string& userUtf8) {
  auto answer = windowSystem_.AskLogin(dataSourceUtf8, userUtf8);
  // An empty answer from the window system yields no login.
  if (!answer) return std::nullopt;
  return engine::odbc::Login{std::move(answer->user), std::move(answer->password)};
}

}  // namespace merivan
