#pragma once

#include <QString>
#include <QStringList>

// The folders an export makes for its files. Those it made that are still
// empty when it ends without keep() are removed again, so a run that fails
// leaves no empty folder behind; folders that were there before, or that
// hold files by then, stay.
class OutputFolders {
public:
    OutputFolders() = default;
    ~OutputFolders();
    OutputFolders(const OutputFolders&) = delete;
    OutputFolders& operator=(const OutputFolders&) = delete;

    // Makes `folder` with its missing parents; false when it cannot be made.
    bool make(const QString& folder);
    // The run succeeded: every folder it made stays.
    void keep();

private:
    QStringList m_made; // outermost first
    bool m_kept = false;
};
