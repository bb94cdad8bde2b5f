/*
 * Rethrows the captured exception to sort it by type; a null pointer or an empty message falls
 * through to the general wording.
 */
#include "core/base/failure.h"

#include <new>

namespace nchi {

std::string ExceptionReason(const std::exception_ptr& failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return "メモリが足りません。";
    } catch (const std::exception& e) {
        if (*e.what()) return e.what();
    } catch (...) {
    }
    return "原因の分からないエラーが起きました。";
}

}  // namespace nchi
