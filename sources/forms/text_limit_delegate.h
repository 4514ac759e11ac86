#pragma once
// The editor of a grid's text cell that takes no more characters than the cell's field holds.

#include <functional>
#include <utility>

#include <QLineEdit>
#include <QModelIndex>
#include <QStyledItemDelegate>

namespace ruxa {

class TextLimitDelegate : public QStyledItemDelegate {
public:
    // The number of characters a cell's field holds; 0 for no bound.
    using Limit = std::function<int(const QModelIndex&)>;
    TextLimitDelegate(Limit limit, QObject* parent) : QStyledItemDelegate(parent), limit_(std::move(limit)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            if (const int most = limit_(index); most > 0) line->setMaxLength(most);
        return editor;
    }

private:
    Limit limit_;
};

} // namespace ruxa
