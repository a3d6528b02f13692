#pragma once

#include "ResultsFiltering.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The rows of the filters-and-sort sheet: every option of every filter group, the groups in
// the text order of their keys. Each of the seven groups is there from the start: one without
// options (no answer yet, or none of its offers) keeps its heading in a row without an option.
// A tick or a new pass over the same answer changes rows in place (dataChanged), so the
// sheet's delegates stay; only a new set of options resets it.
class FilterOptionsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Offered by ResultsViewModel.filterOptions")

public:
    enum Roles {
        CategoryRole = Qt::UserRole + 1, // the group's key ("vendorName")
        CategoryTitleRole,               // the group's heading
        PositionRole,                    // the row's place in its group, from 0
        TitleRole,                       // the option's text
        LowestPriceRole, // the lowest price of an offer with it, as text ("" when none)
        AvailableRole,   // some offer has it together with the other ticks and a price in range
        TickedRole,
        HasOptionRole, // false for the one row of a group without options: its heading alone
    };

    explicit FilterOptionsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows of one pass, keyed by category key; every category is shown, also when absent.
    void setRows(const QHash<QString, QList<FilterOptionRow>> &rows);
    void setTicks(const FilterSelection &ticks);

private:
    struct Row
    {
        QString category;
        int position = 0;
        FilterOptionRow option;
        bool ticked = false;
        bool hasOption = true;
    };

    bool isTicked(const QString &category, const QString &option) const;
    // Emits dataChanged for each run of rows for which `changes` returns true.
    template<typename F>
    void updateRows(const QList<int> &roles, F &&changes);

    QList<Row> m_rows;
    FilterSelection m_ticks;
};

} // namespace tarvo
