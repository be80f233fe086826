/*
 * Queues initialisation callbacks until the next LateFrame, which writes the start-up line and
 * then hands the callbacks to the worker thread. Activation reports skip the queue and are
 * appended at once. Both kinds of report go through Append, which opens the log anew each time.
 */
#include "engine/sdk/LocalAttribution.h"

#include "engine/core/EngineSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace Engine {

LocalAttribution::LocalAttribution(ModuleHost& host, std::filesystem::path logFile)
    : _host(host), _logFile(std::move(logFile)) {}

LocalAttribution& LocalAttribution::Install(ModuleHost& host) {
    const std::filesystem::path prefs = host.Settings().prefsFile;
    auto& attribution = static_cast<LocalAttribution&>(
        host.AddModule(std::make_unique<LocalAttribution>(host, prefs.parent_path() / "attribution.jsonl")));
    host.GetServices().attribution = &attribution;
    return attribution;
}

void LocalAttribution::Initialize(std::function<void()> onComplete) {
    _pending.push_back(std::move(onComplete));
    // Several calls before the next LateFrame share one start-up report. Once initialised, a
    // further call only gets its callback delivered.
    _initializing = _initializing || !_initialized;
}

void LocalAttribution::ReportAppActivation() {
    Append("app_activation");
}

void LocalAttribution::LateFrame(float) {
    if (_pending.empty())
        return;
    if (_initializing) {
        _initializing = false;
        Append("initialize");
        // Set before delivery, so callbacks already see IsInitialized() return true.
        _initialized = true;
    }
    std::vector<std::function<void()>> due;
    // Emptying the queue first means a callback that calls Initialize again is queued for the next
    // LateFrame.
    due.swap(_pending);
    _notifications.Deliver(std::move(due));
}

void LocalAttribution::Append(const std::string& event) {
    const Time* time = _host.GetServices().time;
    nlohmann::json line = {{"event", event}, {"frame", time ? time->Frame() : 0}};
    // A callback on the worker may report too, so the lock keeps lines whole and also covers
    // _reportedFailure.
    std::lock_guard<std::mutex> lock(_fileMutex);
    std::error_code error;
    if (!_logFile.parent_path().empty())
        std::filesystem::create_directories(_logFile.parent_path(), error);
    std::ofstream out(_logFile, std::ios::binary | std::ios::app);
    out << line.dump() << '\n';
    // Flushing brings a write error into the stream state before it is tested below.
    out.flush();
    if (out)
        return;
    // A full disk or a read-only folder loses the report; say so once, not on every report.
    const std::string failure = "cannot append to " + _logFile.string();
    if (failure != _reportedFailure) {
        _reportedFailure = failure;
        Log::Warn("attribution report lost: " + failure);
    }
}

} // namespace Engine
