/*
 * Maps message ids to printable names by a linear search of a fixed table of eighteen id and name
 * pairs; ids outside the table give null.
 */
#include "game/interface/am_message.h"

#include <array>
#include <utility>

namespace game {
namespace {

constexpr std::array<std::pair<int, const char*>, 18> kAmMessageNames{{
    {AMM_BUTTONDOWN, "AMM_BUTTONDOWN"},
    {AMM_BUTTONUP, "AMM_BUTTONUP"},
    {AMM_MOUSEHOVER, "AMM_MOUSEHOVER"},
    {AMM_MOUSELEAVE, "AMM_MOUSELEAVE"},
    {AMM_SCROLL_PREVSTEP, "AMM_SCROLL_PREVSTEP"},
    {AMM_SCROLL_NEXTSTEP, "AMM_SCROLL_NEXTSTEP"},
    {AMM_SCROLLING, "AMM_SCROLLING"},
    {AMM_OBJ_DRAGGING, "AMM_OBJ_DRAGGING"},
    {AMM_OBJ_ENDDRAG, "AMM_OBJ_ENDDRAG"},
    {AMM_DRAGOBJ_CHECK, "AMM_DRAGOBJ_CHECK"},
    {AMM_DROPOBJ_CHECK, "AMM_DROPOBJ_CHECK"},
    {AMM_DRAGOBJ_CANCEL, "AMM_DRAGOBJ_CANCEL"},
    {AMM_OBJ_SELECT, "AMM_OBJ_SELECT"},
    {AMM_ONBUTTON_OK, "AMM_ONBUTTON_OK"},
    {AMM_ONBUTTON_CANCEL, "AMM_ONBUTTON_CANCEL"},
    {AMM_ONBUTTON_YES, "AMM_ONBUTTON_YES"},
    {AMM_ONBUTTON_NO, "AMM_ONBUTTON_NO"},
    {AMM_USER, "AMM_USER"},
}};

}  // namespace

// The scan stops at the first pair whose id matches. AMM_PRESS_OUTSIDE, AMM_EDIT_CHANGED and any
// id above AMM_USER give null.
const char* AmMessageName(int id) {
  for (const auto& [known, name] : kAmMessageNames)
    if (known == id) return name;
  return nullptr;
}

}  // namespace game
