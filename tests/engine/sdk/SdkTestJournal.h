#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace SdkTests {

// Notes SDK notifications and the threads they arrived on; safe to call from any thread.
class Journal {
public:
    std::function<void()> Noting(std::string what) {
        return [this, what] {
            std::lock_guard<std::mutex> lock(_mutex);
            _events.push_back(what);
            _threads.push_back(std::this_thread::get_id());
        };
    }
    std::vector<std::string> Events() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _events;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _threads;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _events;
    std::vector<std::thread::id> _threads;
};

} // namespace SdkTests
