// A strip of switches of equal width, of which one is down.
#pragma once

#include <QStringList>
#include <QWidget>

class CSwitchBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxItems = 20;

    explicit CSwitchBar(QWidget* parent = nullptr);

    void SetMinItemWidth(int width) { m_minItemWidth = width; }
    // False when the strip is full.
    bool AddItem(const QString& text);
    // An index that no switch has selects none.
    void Select(int index);
    QRect ItemRect(int index) const;

signals:
    // The user wants another switch. It goes down when the receiver calls Select.
    void Chosen(int index);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int Count() const { return int(m_texts.size()); }
    int ItemAt(int x) const;
    void Choose(int index);
    void DrawItem(QPainter& painter, int index) const;

    QStringList m_texts;
    int m_minItemWidth = 10;
    int m_selected = 0;
};
