#pragma once

#include <QString>

// The folder every bundled picture and movie is read from: the rooms, the
// shop's pictures, the clip rigs' movies. One lookup for all of them, so a
// binary started from anywhere finds every resource or none.
class ResourceFolder {
public:
    ResourceFolder() = delete;

    // The folder set with setPath(); otherwise "resources" beside the
    // executable's folder (bin/../resources) when it exists, else the
    // build's own resource folder.
    static QString path();
    // Sets the folder (tests use one of their own); an empty text goes back
    // to the default. Readers that keep what they read take it on first use.
    static void setPath(const QString& folder);
};
