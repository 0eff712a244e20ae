#pragma once
// Takes a file system's result apart for a test that asserts on its error and then looks at
// what it gave: the value goes into out, the error is returned.

#include <cstdint>
#include <memory>
#include <utility>

#include "host/file_system.hpp"

namespace ravelin::testing {

template <typename T>
host::Error unpack(host::Result<T> result, T& out) {
    // A failure gives nothing: out is emptied.
    out = result.ok() ? std::move(result).value() : T{};
    return result.error;
}

inline host::Error unpack(host::Appended appended, int64_t& size_before) {
    size_before = appended.size_before;
    return appended.error;
}

inline host::Error unpack(host::Opened opened, std::unique_ptr<host::OpenFile>& out) {
    out = std::move(opened.file);
    return opened.error;
}

inline host::Error unpack(host::Opened opened, std::unique_ptr<host::OpenFile>& out,
                          bool& created) {
    created = opened.created;
    out = std::move(opened.file);
    return opened.error;
}

}  // namespace ravelin::testing
