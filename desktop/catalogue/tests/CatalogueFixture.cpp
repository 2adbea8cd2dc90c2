/*
 * Builds a throwaway shop project in a temporary folder: it creates the project's folder tree,
 * copies the reference database that sits beside the test program, makes the copy writable and
 * opens it. The helpers write rows directly with SQL, or through the recordset classes where a
 * column needs their handling. Scalar runs a one-value query, and DatabaseBytes reads the whole
 * file, so tests can compare the project before and after a run. The destructor closes the
 * database before the temporary folder goes.
 */
#include "desktop/catalogue/tests/CatalogueFixture.h"

#include "recordset/CCategorieLinSet.h"
#include "desktop/shell/controls/tests/SetRows.h"
#include "recordset/CProdottiLingueSet.h"
#include "recordset/schema/QtrIndiceRicerca.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

CatalogueFixture::CatalogueFixture() : m_strFolder(m_temp.Path() + QStringLiteral("/negozio"))
{
    // The same layout as a project: the database folder and the website's product image folders.
    for (const char* dir : {"db", "website/images/prodotti/th", "website/images/prodotti/files"})
        QDir().mkpath(m_strFolder + QLatin1Char('/') + QLatin1String(dir));
    const QString reference = QCoreApplication::applicationDirPath() + QStringLiteral("/db/database.mdb");
    // A missing reference fails the test and names the path; construction still goes on.
    EXPECT_TRUE(QFile::copy(reference, DatabasePath())) << reference.toStdString();
    // Owner read and write, so the open copy can be written even when the reference is read-only.
    QFile::setPermissions(DatabasePath(), QFile::ReadOwner | QFile::WriteOwner);
    m_db.Open(DatabasePath());
}

CatalogueFixture::~CatalogueFixture()
{
    m_db.Close();
}

void CatalogueFixture::AddLanguage(qint32 id, const QString& code, bool active)
{
    // The description is simply the code.
    m_db.Execute(QStringLiteral("INSERT INTO Lingue (ID, Codice, Descrizione, Attivo) VALUES (?, ?, ?, ?)"),
                 {id, code, code, active ? 1 : 0});
}

void CatalogueFixture::AddCategory(qint32 id, qint32 parent, qint32 order)
{
    m_db.Execute(QStringLiteral("INSERT INTO Categorie (ID, IDCategoriaPadre, Ordine) VALUES (?, ?, ?)"),
                 {id, parent, order});
}

void CatalogueFixture::AddCategoryName(qint32 categoryId, const QString& language, const QString& name)
{
    // Through the table class, which enciphers the name.
    AddSetRow<CCategorieLinSet>(m_db, [&](CCategorieLinSet& names) {
        // Max ID plus one; see NextRow.
        names.m_ID = NextRow(QStringLiteral("CategorieLingue"));
        names.m_IDCategoria = categoryId;
        names.m_CodiceLingua = language;
        names.m_Nome = name;
    });
}

void CatalogueFixture::AddProduct(qint32 id, const QString& code, qint32 order, bool modified)
{
    m_db.Execute(QStringLiteral("INSERT INTO Prodotti (ID, Codice, Ordine, Attivo, Modificato) VALUES (?, ?, ?, 1, ?)"),
                 {id, code, order, modified ? 1 : 0});
}

void CatalogueFixture::AddProductLanguage(qint32 id, qint32 productId, const QString& language, double price,
                                          const QString& name)
{
    AddSetRow<CProdottiLingueSet>(m_db, [&](CProdottiLingueSet& rows) {
        rows.m_ID = id;
        rows.m_IDProdotto = productId;
        rows.m_CodiceLingua = language;
        rows.m_Nome = name;
        rows.m_Prezzo = price;
    });
}

void CatalogueFixture::AddLink(qint32 id, qint32 categoryId, qint32 productId)
{
    m_db.Execute(QStringLiteral("INSERT INTO CategorieProdotti (ID, IDCategoria, IDProdotto) VALUES (?, ?, ?)"),
                 {id, categoryId, productId});
}

void CatalogueFixture::ClearModified()
{
    for (const char* table : {"Prodotti", "ProdottiLingue", "CategorieProdotti", "Categorie", "CategorieLingue"})
        m_db.Execute(QStringLiteral("UPDATE %1 SET Modificato=0").arg(QLatin1String(table)));
}

qint32 CatalogueFixture::NextRow(const QString& table)
{
    // With IDs 1 and 4 the next is 5; on an empty table COALESCE gives 0, so the next is 1.
    return Scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM %1").arg(table)).toInt();
}

QVariant CatalogueFixture::Scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery query(m_db.Connection());
    query.prepare(sql);
    for (const QVariant& value : params)
        query.addBindValue(value);
    // A failed query or one with no row gives an invalid QVariant, which toInt turns into 0.
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

int CatalogueFixture::IndexedKeywordRows(const QString& word)
{
    const QString fts = QtrIndiceRicerca::Tabella();
    // The word is matched in its trigram form, as the index stores it.
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %1 MATCH ?").arg(fts), {QtrIndiceRicerca::Trigrammi(word)})
        .toInt();
}

QByteArray CatalogueFixture::DatabaseBytes()
{
    // Checkpoint first, so that writes the connection still holds reach the file before it is
    // read.
    m_db.Checkpoint();
    QFile file(DatabasePath());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QString CatalogueFixture::DataFile(const QString& relative)
{
    // QTR_CATALOGUE_TEST_DATA comes from the build, not from this file.
    return QStringLiteral(QTR_CATALOGUE_TEST_DATA) + QLatin1Char('/') + relative;
}
