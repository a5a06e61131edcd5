// What the editor's windows share: the tool's title, its font, and the
// conversions between Qt's strings and the plain logic's paths and texts.
#pragma once

#include <QFile>
#include <QFont>
#include <QLabel>
#include <QString>
#include <filesystem>
#include <string>

#include "PathText.h"
#include "SettingsSchema.h"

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

// The line a tab shows about its values that act only with Classic off.
inline QLabel* classicOffLabel(SettingsTab tab, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(classicOffNote(tab)), parent);
    label->setObjectName("lblClassicOff");
    label->setWordWrap(true);
    label->setStyleSheet("color: #505050;");
    return label;
}
