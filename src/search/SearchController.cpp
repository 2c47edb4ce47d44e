#include "search/SearchController.h"

#include "shell/Window1.h"

namespace lumicord {

SearchController::SearchController(Window1 &window)
    : mWindow(window)
{
}

bool SearchController::SearchButton_Action()
{
    DoSearch();
    return false;
}

void SearchController::DoSearch()
{
}

} // namespace lumicord
