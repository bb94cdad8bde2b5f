// Why an operation failed, in the words a message gives the user.
#pragma once

#include <exception>
#include <string>

namespace nchi {

// The reason an exception carries: its message; for a lack of memory, and
// for an exception of no known kind or without a message, words of their
// own.
std::string ExceptionReason(const std::exception_ptr& failure);

}  // namespace nchi
