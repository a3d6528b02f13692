/*
 * Turns the vendor's terms documents into rows for a view. A new list replaces all rows in one
 * model reset, while title and icon are worked out from the document at each data() request and
 * not stored. That is why only the label role is handed over for a change of language: the icon
 * depends on the document alone.
 */
#include "VendorTermsListModel.h"

#include "shell/Localized.h"

using namespace Qt::StringLiterals;

namespace tarvo {

VendorTermsListModel::VendorTermsListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    Localized::retellOnLanguageChange(this, {LabelRole});
}

void VendorTermsListModel::setDocuments(QList<PrivacyTerms> documents)
{
    // An equal list causes no reset, which would make attached views rebuild their rows.
    if (documents == m_documents)
        return;
    beginResetModel();
    m_documents = std::move(documents);
    endResetModel();
}

int VendorTermsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_documents.size());
}

QVariant VendorTermsListModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid, foreign, child and out-of-range indexes, so at() below stays within the
    // list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PrivacyTerms &document = m_documents.at(index.row());
    switch (role) {
    case LabelRole:
    case Qt::DisplayRole:
        return label(document);
    case IconRole:
        return icon(document);
    case DocumentRole:
        return QVariant::fromValue(document);
    default:
        return {};
    }
}

QHash<int, QByteArray> VendorTermsListModel::roleNames() const
{
    return {{LabelRole, "label"}, {IconRole, "icon"}, {DocumentRole, "document"}};
}

QString VendorTermsListModel::label(const PrivacyTerms &document)
{
    // The match is exact, letter case included; any other type gets the general title.
    if (document.informationType == "SPECIFIC"_L1)
        return Localized::text("termsAndConditionsModalSectionTitle_SPECIFIC",
                               "Terms and conditions");
    return Localized::text("termsAndConditionsModalSectionTitle_GENERAL", "General rental terms");
}

QString VendorTermsListModel::icon(const PrivacyTerms &document)
{
    return document.isPdf() ? u"doc.text.fill"_s : u"globe"_s;
}

} // namespace tarvo
