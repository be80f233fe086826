#pragma once

#include "engine/core/EngineModule.h"
#include "engine/sdk/Ads.h"
#include "engine/sdk/NotificationThread.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

class ModuleHost;

// The shipped attribution SDK: start-up and app-activation reports appended, one JSON object per line,
// to a log in the user's data folder. Initialisation completes in the next effects stage and calls its
// completion callbacks on a worker thread. Publishes Services::attribution.
class LocalAttribution : public EngineModule, public Attribution {
public:
    LocalAttribution(ModuleHost& host, std::filesystem::path logFile);
    // Adds the module writing to attribution.jsonl next to the preferences file.
    static LocalAttribution& Install(ModuleHost& host);

    bool IsInitialized() const override { return _initialized; }
    void Initialize(std::function<void()> onComplete) override;
    void ReportAppActivation() override;

    const std::filesystem::path& LogFile() const { return _logFile; }

    void LateFrame(float dt) override;

private:
    void Append(const std::string& event);

    ModuleHost& _host;
    std::filesystem::path _logFile;
    std::atomic<bool> _initialized{false};
    bool _initializing = false;
    std::vector<std::function<void()>> _pending;
    std::mutex _fileMutex;
    std::string _reportedFailure;
    NotificationThread _notifications;
};

} // namespace Engine
