// A plain modal window asking for a name: letters only, at most 15, not one
// of existingNames (case counts). Returns the name, or "" when the player
// presses Escape or Cancel.
#pragma once
#include <memory>
#include <string>
#include <vector>

std::string GetNameWindow(const std::vector<std::string>& existingNames);

class TMenuE;
namespace plat {
class ImageFont;
}  // namespace plat

// The window's font, and its OK (id 1) and Cancel (id 2) added to a menu.
std::shared_ptr<plat::ImageFont> LoadNameWindowFont();
void AddNameWindowButtons(TMenuE& menu, const std::shared_ptr<plat::ImageFont>& font);
// One frame of the window's drawing, up to (not including) the Flip.
void DrawNameWindow(const std::string& name, bool taken, const std::shared_ptr<plat::ImageFont>& font, TMenuE& menu);
