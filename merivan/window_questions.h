#pragma once
// The table store's questions put through the window system: a modal dialog
// over the main window, or the terminal when there is no display.
#include "merivan/platform/window/window_system.h"
#include "merivan/store/user_questions.h"

namespace merivan {

class WindowQuestions final : public UserQuestions {
 public:
  // `windowSystem` must outlive the questions.
  explicit WindowQuestions(platform::WindowSystem& windowSystem) : windowSystem_(windowSystem) {}

  std::optional<platform::SecretText> AskPassword(const std::string& tableNameUtf8,
                                                  bool afterWrongPassword) override;
  std::optional<engine::odbc::Login> AskLogin(const std::string& dataSourceUtf8,
                                              const std::string& userUtf8) override;
  bool CanAsk() const override { return windowSystem_.CanAsk(); }

 private:
  platform::WindowSystem& windowSystem_;
};

}  // namespace merivan
