// What the editor's windows share: the tool's title, its font, and the
// conversions between Qt's strings and the plain logic's paths and texts.
#pragma once

#include <QFile>
#include <QFont>
#include <QString>
#include <filesystem>
#include <string>

#include "PathText.h"

inline const QString ToolTitle = "Zelk Config";

inline std::filesystem::path toPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

inline QString fromStd(const std::string& text) { return QString::fromStdString(text); }

inline QString fromPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(pathText(path)));
}

inline QFont tahoma(int pixels, bool bold = false) {
    QFont font("Tahoma");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
