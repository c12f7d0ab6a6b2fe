/*
 * A UserQuestions for tests whose password answers come from a function the test gives, so a test
 * can script what the store hears and record what it asked. CanAsk reports true, so callers that
 * check it go on to ask.
 */
#pragma once
// The store's questions answered by a test: each password question goes to
// `answer`; logins are never asked.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "merivan/store/user_questions.h"

namespace merivan {

class TestQuestions final : public UserQuestions {
 public:
  using PasswordAnswer = std::function<std::optional<platform::SecretText>(const std::string& tableNameUtf8,
                                                                         bool afterWrongPassword)>;
  // The function is kept for the object's life and called once per password question. It may
  // capture and change the test's own state.
  explicit TestQuestions(PasswordAnswer answer) : answer_(std::move(answer)) {}

  std::optional<platform::SecretText> AskPassword(const std::string& tableNameUtf8,
                                                  bool afterWrongPassword) override {
    return answer_(tableNameUtf8, afterWrongPassword);
  }
  std::optional<engine::odbc::Login> AskLogin(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  bool CanAsk() const override { return true; }

 private:
  PasswordAnswer answer_;
};

}  // namespace merivan
