#pragma once

#include <QtQuick/QQuickPaintedItem>

// An empty painted item: it exists so that the module the compressor panel
// imports resolves; no screen creates one.
class CompressorGraphItem : public QQuickPaintedItem
{
    Q_OBJECT

public:
    explicit CompressorGraphItem(QQuickItem* parent = nullptr)
        : QQuickPaintedItem(parent)
    { }

    void paint(QPainter*) override { }
};
