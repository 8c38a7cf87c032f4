/*
 * Puts a string on the clipboard, as Unicode text when textValidUtf8 returns it unchanged,
 * otherwise byte for byte under text/plain.
 */
#include "tolvane/platform/ui/ui-pasteboard.h"

#include "tolvane/platform/text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void uiPasteboardSetString(const std::string& text)
{
    auto* data = new QMimeData;
    if (textValidUtf8(text) == text)
        data->setText(QString::fromStdString(text));
    else
        data->setData(QStringLiteral("text/plain"),
                      QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    // The clipboard takes ownership of data.
    QGuiApplication::clipboard()->setMimeData(data);
}
