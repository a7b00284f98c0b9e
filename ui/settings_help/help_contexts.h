#pragma once
// The context number of the help's contents page, the page the viewer opens on.

namespace kw::ui {

inline constexpr int kHelpContents = 1001;

}  // namespace kw::ui
