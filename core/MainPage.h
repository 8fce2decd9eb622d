#pragma once
// The pages of the main window and the images of its stop button.

namespace core {

// The image index of the stop button is the run state.
enum StopImage : int { kStopRunning = 8, kStopIdle = 9 };

enum class MainPage { Web, Host, Link, LinkImage, List, Http, Log, Photo };

} // namespace core
