#pragma once
// An error held back while the writes before it are kept: work runs to its end or its error,
// the steps that keep what it wrote run, and then the error goes on to the caller.

#include <exception>
#include <utility>

namespace db {

class HeldFailure final {
public:
    // Runs work; what it throws is held, not passed on.
    template <typename Work>
    void run(Work &&work)
    {
        try {
            std::forward<Work>(work)();
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    // Throws what run held, if anything.
    void rethrow() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    std::exception_ptr failure_;
};

} // namespace db
