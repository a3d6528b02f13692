#pragma once

#include "models/booking/PrivacyTerms.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace tarvo {

// The vendor's terms documents, one row each in the order of the costs answer. Rows are told
// apart by position: two documents of the same kind are two rows.
class VendorTermsListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the checkout view model")

public:
    enum Role {
        LabelRole = Qt::UserRole + 1, // "Terms and conditions" or "General rental terms"
        IconRole,                     // "doc.text.fill" for a PDF, else "globe"
        DocumentRole,
    };
    Q_ENUM(Role)

    explicit VendorTermsListModel(QObject *parent = nullptr);

    void setDocuments(QList<PrivacyTerms> documents);
    const QList<PrivacyTerms> &documents() const { return m_documents; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString label(const PrivacyTerms &document);
    static QString icon(const PrivacyTerms &document);

private:
    QList<PrivacyTerms> m_documents;
};

} // namespace tarvo
