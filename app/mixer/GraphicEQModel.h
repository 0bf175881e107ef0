#pragma once

#include <QtCore/QAbstractListModel>
#include <QtGui/QColor>

#include <array>

namespace Vorp {

// A 31-band graphic equaliser display: a gain and a fixed bar colour per
// band. It sends nothing to the mixer.
class GraphicEQModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool isBypassed READ isBypassed WRITE setIsBypassed NOTIFY bypassedChanged)
    Q_PROPERTY(bool doDraw READ doDraw WRITE setDoDraw NOTIFY doDrawChanged)
    Q_PROPERTY(bool isFlat READ isFlat NOTIFY isFlatChanged)

public:
    static constexpr int bandCount = 31;

    enum Roles
    {
        GainRole = Qt::UserRole + 1,
        BarColorRole,
    };

    explicit GraphicEQModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The bands are fixed: rows are neither inserted nor removed.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    bool isBypassed() const { return m_isBypassed; }
    // Stored only: nothing follows the flag yet, so bypassedChanged() is
    // never emitted.
    void setIsBypassed(bool isBypassed) { m_isBypassed = isBypassed; }
    bool doDraw() const { return m_doDraw; }
    // Announces every write: a view redraws on each.
    void setDoDraw(bool doDraw);
    bool isFlat() const;

public slots:
    // 0 for a band outside 0..30.
    double gainAt(int val) const;
    // Ignored for a band outside 0..30.
    void setGainAtBar(int x, double gain);
    void flattenAll();

signals:
    // For views of the flag; see setIsBypassed().
    void bypassedChanged();
    void doDrawChanged();
    // Every gain write announces it, changed or not.
    void isFlatChanged();

private:
    static bool isBand(int x) { return x >= 0 && x < bandCount; }

    std::array<double, bandCount> m_gains {};
    bool m_isBypassed = false;
    bool m_doDraw = false;
};

} // namespace Vorp
