/*
 * Looks up the print window's two extra texts in a fixed table by the current language's code; a
 * code missing from the table falls back to the first row.
 */
#include "tools/print/print_texts.h"

#include <array>
#include <string_view>

#include "i18n/apply_language.h"
#include "i18n/languages.h"

namespace qy {

namespace {

// One language: its code and its two texts as UTF-8 literals.
struct Row {
  std::string_view code;
  const char* printToPdf;
  const char* noPrinter;
};

// Row 0 must remain the fallback language, since PrintTextOf starts from it.
constexpr std::array<Row, 19> kRows = {{
    {"en", "Print to PDF file…", "No printer is installed"},
    {"af", "Druk na PDF-lêer…", "Geen drukker is geïnstalleer nie"},
    {"ar", "طباعة إلى ملف PDF…", "لا توجد طابعة مثبتة"},
    {"cs", "Tisk do souboru PDF…", "Není nainstalována žádná tiskárna"},
    {"de", "In PDF-Datei drucken…", "Kein Drucker installiert"},
    {"el", "Εκτύπωση σε αρχείο PDF…", "Δεν υπάρχει εγκατεστημένος εκτυπωτής"},
    {"es", "Imprimir en archivo PDF…", "No hay ninguna impresora instalada"},
    {"fi", "Tulosta PDF-tiedostoon…", "Tulostinta ei ole asennettu"},
    {"fr", "Imprimer dans un fichier PDF…", "Aucune imprimante installée"},
    {"hu", "Nyomtatás PDF-fájlba…", "Nincs telepített nyomtató"},
    {"it", "Stampa su file PDF…", "Nessuna stampante installata"},
    {"lv", "Drukāt PDF failā…", "Nav instalēts neviens printeris"},
    {"nl", "Afdrukken naar PDF-bestand…", "Geen printer geïnstalleerd"},
    {"pl", "Drukuj do pliku PDF…", "Brak zainstalowanej drukarki"},
    {"ro", "Tipărire în fișier PDF…", "Nicio imprimantă instalată"},
    {"ru", "Печать в файл PDF…", "Принтер не установлен"},
    {"sv", "Skriv ut till PDF-fil…", "Ingen skrivare installerad"},
    {"tr", "PDF dosyasına yazdır…", "Yüklü yazıcı yok"},
    {"zh", "打印到 PDF 文件…", "未安装打印机"},
}};

}  // namespace

QString PrintTextOf(PrintText text) {
  const std::string_view code = CurrentLanguage().code;
  const Row* row = &kRows[0];
  // A linear scan over the rows; later matches would override earlier ones, but each code appears
  // once.
  for (const Row& r : kRows)
    if (r.code == code) row = &r;
  return QString::fromUtf8(text == PrintText::PrintToPdf ? row->printToPdf : row->noPrinter);
}

}  // namespace qy
