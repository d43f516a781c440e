#pragma once

#include <cstdint>
#include <exception>

namespace ww {

// The key store could not be reached, was locked, or refused an operation. Carries a status code
// and nothing else, so no key and no text of the store ever travels with it.
class KeychainError : public std::exception {
public:
    // The item or its collection stayed locked (the user did not unlock it).
    static constexpr std::int32_t lockedStatus = -1;
    // The store answered without the secret it was asked for.
    static constexpr std::int32_t noSecretStatus = -2;

    explicit KeychainError(std::int32_t status) : status_(status) {}

    std::int32_t status() const noexcept { return status_; }
    const char *what() const noexcept override { return "key store operation failed"; }

    friend bool operator==(const KeychainError &a, const KeychainError &b) { return a.status_ == b.status_; }

private:
    std::int32_t status_;
};

} // namespace ww
