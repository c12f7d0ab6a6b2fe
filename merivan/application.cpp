/*
 * Keeps the arguments and the window system; running and the message loop go to the window system.
 */
#include "merivan/application.h"

#include <cstdio>
#include <cstdlib>

namespace merivan {

TApplication::TApplication(std::vector<std::string> args, std::unique_ptr<platform::WindowSystem> windowSystem)
    : args_(std::move(args)), windowSystem_(std::move(windowSystem)) {
  // Keeps a program slot, so ParamCount is 0, never -1.
  if (args_.empty()) args_.emplace_back();
}

const std::string& TApplication::ParamStr(int i) const {
  return i >= 0 && static_cast<size_t>(i) < args_.size() ? args_[static_cast<size_t>(i)] : empty_;
}

std::string TApplication::Hint() const {
  // Prefix "Record " with count 42 reads "Record 42"; no prefix gives empty text.
  return hintPrefix_ ? hintPrefix_ + std::to_string(hintCount_) : std::string();
}

void TApplication::Run() {
  windowSystem_->ShowMainWindow();
  windowSystem_->RunMessageLoop();
}

void TApplication::EndProcess(int exitCode) {
  std::fflush(nullptr);
  std::exit(exitCode);
}

}  // namespace merivan
