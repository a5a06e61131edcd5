/*
 * Returns whether the desktop accepted the URL; strict parsing makes malformed web addresses fail.
 */
#include "Opener.h"

#include <QDesktopServices>
#include <QUrl>

bool openDocument(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

bool openWebAddress(const QString& address) { return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode)); }
