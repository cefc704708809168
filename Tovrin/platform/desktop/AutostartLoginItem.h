#pragma once

#include "platform/desktop/LoginItemService.h"

#include <QString>

namespace desktop {

// The login item as the desktop's autostart entry: the file
// $XDG_CONFIG_HOME/autostart/fennow.desktop, whose Exec line starts this
// executable by its absolute path. Registering writes the file whole (through
// a temporary file and a rename); unregistering removes it. The item counts
// as enabled only while the file starts this very executable and the user has
// not switched it off (Hidden, X-GNOME-Autostart-enabled). A failure says
// which file could not be written or removed, and why.
class AutostartLoginItem : public LoginItemService {
public:
    // executable: the absolute path the entry starts; configHome: the folder
    // that holds autostart/ (tests use a temporary folder).
    AutostartLoginItem(QString executable, QString configHome);
    // This executable, in the user's configuration folder.
    static AutostartLoginItem forThisApplication();

    Status status() const override;
    Failure registerItem() override;
    Failure unregisterItem() override;

    QString entryPath() const;
    // The entry's whole text.
    QString entryText() const;

    // A path as the user reads it: one inside the home folder begins with ~.
    static QString shownPath(const QString& path);
    // $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
    static QString userConfigHome();
    // The value of an Exec key that runs `program` with no arguments: the
    // path quoted as one argument (", `, $ and \ escaped), % doubled, then
    // escaped as a string value (\ doubled, line breaks and tabs written as
    // escapes).
    static QString execValue(const QString& program);

private:
    QString m_executable;
    QString m_configHome;
};

} // namespace desktop
