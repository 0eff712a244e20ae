#pragma once
// A FileSystem for tests that counts how often each folder is listed (list and list_each), by
// the folder as asked for, with its trailing separator.

#include <functional>
#include <map>
#include <string>

#include "host/proxy_file_system.hpp"

namespace ravelin::testing {

class CountingFileSystem final : public host::ProxyFileSystem {
  public:
    using host::ProxyFileSystem::ProxyFileSystem;

    host::Error list_each(const std::string& folder,
                          const std::function<void(std::size_t count)>& begin,
                          const std::function<void(const host::DirEntryView&)>& visit) override {
        count(folder);
        return inner().list_each(folder, begin, visit);
    }

    // The listings of each folder since the last clear.
    std::map<std::string, int> listings;

  private:
    void count(std::string folder) {
        if (folder.empty() || folder.back() != host::kSeparator) folder += host::kSeparator;
        ++listings[folder];
    }
};

}  // namespace ravelin::testing
