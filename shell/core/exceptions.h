// SPDX-License-Identifier: GPL-3.0-or-later
// The failures of the programs. Every one derives from Exception, the kind that the shell's
// error box reports with its message; anything else reaching the shell is reported without one.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace physlabs {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
  explicit Exception(const char* message) : Exception(std::string(message)) {}
  // A message that quotes a text of the student's: `before` + `quoted` + `after`.
  Exception(std::string_view before, std::string_view quoted, std::string_view after)
      : Exception(std::string(before).append(quoted).append(after)) {
    quoted_ = Part{before.size(), quoted.size()};
  }

  // The whole message. what() is a C string and ends at the first NUL byte, which a text
  // quoted into the message may hold.
  const std::string& Message() const { return message_; }

  // Where the message quotes the student's text: its offset and length in Message().
  struct Part {
    std::size_t Offset;
    std::size_t Length;
  };
  const std::optional<Part>& Quoted() const { return quoted_; }

 private:
  std::string message_;
  std::optional<Part> quoted_;
};

// A text that is not a number: "'<text>' is not a valid floating point value".
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Floating-point failures. Underflow and inexact results are not failures.
class EMathError : public Exception {
 public:
  using Exception::Exception;
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

}  // namespace physlabs
