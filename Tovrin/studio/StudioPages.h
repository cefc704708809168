#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// One studio page as a host window lists it: the page's class name, the
// title the list shows, and how to make a new page.
struct StudioPageEntry {
    QString name;
    QString title;
    std::function<QWidget*()> make;
};

// Every studio page of the animation studio, in the order of the studio's
// players.
const std::vector<StudioPageEntry>& studioPages();
