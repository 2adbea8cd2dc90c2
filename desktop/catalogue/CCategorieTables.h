/*
 * Declares the ITreeEditTables implementation for categories, which the generic tree editor calls
 * for each read and write. The screen's fixed words and the picture folder name are answered
 * inline; the rest is done on the tables in the .cpp. It keeps a reference to the database, which
 * must outlive it, and the project folder that deletions need.
 */
#pragma once

#include "desktop/shell/controls/ITreeEditTables.h"

class CDaoDatabase;

// The category editor's tables: Categorie (with its code), CategorieLingue
// (names, descriptions and the picture flag per language), and one picture
// per category and language under website/images/categorie.
class CCategorieTables : public ITreeEditTables
{
public:
    CCategorieTables(CDaoDatabase& database, const QString& projectFolder);

    QString RowWord() const override { return QStringLiteral("categoria"); }
    QString DeleteCaption() const override { return QStringLiteral("Cancellazione categoria"); }
    QString DeleteQuestion(const QString& name, const QVector<qint32>& ids) override;
    QString PictureFolder() const override { return QStringLiteral("categorie"); }
    qint32 PictureWidth() override;

    void Load(CIdTree& tree, const QString& current, const QString& fallback) override;
    bool Texts(qint32 id, const QString& language, QString* nome, QString* descrizione) override;
    Main ReadMain(qint32 id) override;
    bool CodeInUse(const QString& code, qint32 self) override;
    qint32 NextID() override;
    void InsertMain(qint32 id, qint32 parent, const Main& values) override;
    void UpdateMain(qint32 id, const Main& values) override;
    void WriteTexts(qint32 id, const QString& language, const QString& nome, const QString& descrizione,
                    bool flagPicture) override;
    void SwapOrder(qint32 a, qint32 b) override;
    void SetParent(qint32 id, qint32 parent) override;
    void Delete(qint32 id) override;
    qint32 CopyRow(qint32 source, qint32 parent, const QStringList& languages) override;

private:
    // Distinct products linked to any of the ids; 0 for an empty list.
    int ProductCount(const QVector<qint32>& ids);

    CDaoDatabase& m_db;
    QString m_strProjectFolder;
};
