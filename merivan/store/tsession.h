#pragma once
// TSession: what the table store keeps for the whole run. A password given
// once serves every table opened later; when a protected table has none of
// them, the session's questions ask for one. A database alias asks its
// login through the same questions.
#include <string>
#include <string_view>
#include <vector>

#include "merivan/platform/secret/secret_text.h"
#include "merivan/store/user_questions.h"

namespace merivan {

class TSession {
 public:
  // Adds a password (UTF-8) for the tables opened from now on.
  void AddPassword(platform::SecretText password);
  void RemoveAllPasswords() { passwords_.clear(); }
  // The passwords, oldest first; the views last until RemoveAllPasswords.
  std::vector<std::string_view> Passwords() const;

  // Who answers the store's questions; none: nothing is asked.
  void SetQuestions(UserQuestions* questions) { questions_ = questions; }
  UserQuestions* Questions() const { return questions_; }
  // Asks for a password and adds the answer: false when it was cancelled or
  // there is nobody to ask.
  bool AskPassword(const std::string& tableNameUtf8, bool afterWrongPassword);

 private:
  // Each text owns its buffer, so the views survive the vector's growth.
  std::vector<platform::SecretText> passwords_;
  UserQuestions* questions_ = nullptr;
};

}  // namespace merivan
