#pragma once

#include <string>
#include <vector>

namespace Engine {

// The build's list of scenes and the request to load one at the end of the frame.
class SceneManager {
public:
    void SetBuildList(std::vector<std::string> scenes) { _scenes = std::move(scenes); }
    const std::vector<std::string>& BuildList() const { return _scenes; }
    int ActiveIndex() const { return _active; }
    void SetActiveIndex(int index) { _active = index; }

    // Everything in the current scene goes at the end of this frame and the scene is built anew.
    void RequestLoad(int index) { _requested = index; }
    bool HasRequest() const { return _requested >= 0; }
    int TakeRequest() {
        const int index = _requested;
        _requested = -1;
        return index;
    }

    // The player asks to leave the game (a desktop's quit control); the frame loop ends after the frame.
    void RequestQuit() { _quit = true; }
    bool QuitRequested() const { return _quit; }

private:
    std::vector<std::string> _scenes;
    int _active = -1;
    int _requested = -1;
    bool _quit = false;
};

} // namespace Engine
