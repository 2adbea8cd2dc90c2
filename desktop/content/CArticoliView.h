/*
 * Declares the article card. It exposes the core and every control through accessors, and gets its
 * languages from three optional hooks set by its owner. The private state pairs the widget
 * pointers built in the constructor with two counters that tie the view to the core: the shown
 * count last loaded into the pages, and the refreshing flag.
 */
#pragma once

#include "desktop/content/CArticoliViewCore.h"
#include "desktop/shell/app/CRecordCardView.h"

#include <QWidget>

#include <functional>

class CArticoliAvanzateDlg;
class CArticoliFilesDlg;
class CArticoliLinkDlg;
class CArticoliTestoDlg;
class CCheckTreePopupDlg;
class CValidatedEdit;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTreeWidgetItem;

// "Articoli", the article card: the code, the publication switches and
// dates, the sections popup, a preview, and four pages ("Generale",
// "Avanzate", "Link", "Files"). The rules are CArticoliViewCore; this
// widget copies its controls into the core's form before each action and
// shows the core's state after it.
class CArticoliView : public CRecordCardView
{
    Q_OBJECT
public:
    enum Check { Attivo, Novita, Mailing, Stampa, Segnalazione, Voto, CheckCount };
    enum Date { DataPubblicazione, DallaData, AllaData, DateCount };

    CArticoliView(CDaoDatabase& database, const QString& projectFolder, const QString& currentLanguage,
                  const QString& defaultLanguage, QWidget* parent = nullptr);
    ~CArticoliView() override;

    CArticoliViewCore& Core() { return m_core; }

    // Optional hooks read by RefreshLanguage; when one is unset, the language held before is kept.
    std::function<QString()> m_currentLanguage;
    std::function<QString()> m_defaultLanguage;
    // Run first when the core asks to switch to the default language, before the card updates its
    // own language and section tree.
    std::function<void()> m_selectDefaultLanguage;

    void Pull() override;
    void Refresh() override;

    CValidatedEdit* CodiceEdit() const { return m_pCodice; }
    QCheckBox* CheckBox(Check check) const { return m_checks[check]; }
    CValidatedEdit* DateEdit(Date date) const { return m_dates[date]; }
    QPlainTextEdit* Preview() const { return m_pPreview; }
    QPushButton* SectionsButton() const { return m_pSezioni; }
    CCheckTreePopupDlg* SectionsPopup() const { return m_pPopup; }
    QTabBar* Tabs() const { return m_pTabs; }
    CArticoliTestoDlg* TestoPage() const { return m_pTesto; }
    CArticoliAvanzateDlg* AvanzatePage() const { return m_pAvanzate; }
    CArticoliLinkDlg* LinkPage() const { return m_pLink; }
    CArticoliFilesDlg* FilesPage() const { return m_pFiles; }

    // ITindaView
    QString GetInsertCaption() const override { return QStringLiteral("Inserimento articolo"); }
    // Reports 1 only while a filter is being typed, and 0 in every other mode, inserting included.
    int GetRecordMode() const override { return m_core.GetFilterMode() == CArticoliViewCore::FilterEntering ? 1 : 0; }
    void RefreshLanguage() override;

private:
    void BuildSectionTree();
    void ShowTicks();
    void OnSectionClick(QTreeWidgetItem* item);
    void OnTabChanged(int tab);
    void LoadPages();

    CDaoDatabase& m_db;
    CArticoliViewCore m_core;
    // The card's own language pair, used to name the sections in the popup tree.
    QString m_strCurrent;
    QString m_strDefault;
    CValidatedEdit* m_pCodice = nullptr;
    QPushButton* m_pSezioni = nullptr;
    QCheckBox* m_checks[CheckCount] = {};
    CValidatedEdit* m_dates[DateCount] = {};
    QPlainTextEdit* m_pPreview = nullptr;
    QTabBar* m_pTabs = nullptr;
    QStackedWidget* m_pPages = nullptr;
    CArticoliTestoDlg* m_pTesto = nullptr;
    CArticoliAvanzateDlg* m_pAvanzate = nullptr;
    CArticoliLinkDlg* m_pLink = nullptr;
    CArticoliFilesDlg* m_pFiles = nullptr;
    CCheckTreePopupDlg* m_pPopup = nullptr;
    // The core's shown count when the Link and Files pages were last loaded; -1 means they must be
    // reloaded.
    int m_nLoadedShown = -1;
    // Set for the whole of Refresh and while a refused tab change is undone; Pull and OnTabChanged
    // do nothing while it is set.
    bool m_bRefreshing = false;
};
