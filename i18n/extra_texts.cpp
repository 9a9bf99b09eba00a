#include "i18n/extra_texts.h"

#include <array>

#include "i18n/apply_language.h"
#include "i18n/tr.h"

namespace qy {

namespace {

constexpr int kCount = static_cast<int>(ExtraText::kCount);

struct Translation {
  std::string_view code;
  std::array<std::string_view, kCount> texts;
};

// In the order of ExtraText. English first: the text for any language not listed.
constexpr Translation kTranslations[] = {
    {"en",
     {"View", "Zoom to fit", "Open recent", "Clear the list",
      "This picture is no longer there; it was taken off the list:",
      "stopped: the drawing is unfinished"}},
    {"af",
     {"Beeld", "Pas in venster", "Onlangse prente", "Maak die lys skoon",
      "Hierdie prent is nie meer daar nie en is van die lys verwyder:",
      "gestop: die tekening is onvoltooid"}},
    {"ar",
     {"عرض", "ملاءمة للنافذة", "الصور الأخيرة", "مسح القائمة",
      "لم تعد هذه الصورة موجودة، وقد أزيلت من القائمة:", "توقف: الرسم غير مكتمل"}},
    {"cs",
     {"Zobrazení", "Přizpůsobit oknu", "Otevřít nedávné", "Vymazat seznam",
      "Tento obrázek už neexistuje, byl odebrán ze seznamu:", "zastaveno: kresba není dokončená"}},
    {"de",
     {"Ansicht", "An Fenster anpassen", "Zuletzt geöffnet", "Liste leeren",
      "Dieses Bild ist nicht mehr vorhanden und wurde aus der Liste entfernt:",
      "abgebrochen: die Zeichnung ist unvollständig"}},
    {"el",
     {"Προβολή", "Προσαρμογή στο παράθυρο", "Άνοιγμα πρόσφατων", "Εκκαθάριση λίστας",
      "Αυτή η εικόνα δεν υπάρχει πια και αφαιρέθηκε από τη λίστα:",
      "διακόπηκε: το σχέδιο είναι ημιτελές"}},
    {"es",
     {"Ver", "Ajustar a la ventana", "Abrir recientes", "Vaciar la lista",
      "Esta imagen ya no existe y se ha quitado de la lista:",
      "detenido: el dibujo está incompleto"}},
    {"fi",
     {"Näytä", "Sovita ikkunaan", "Avaa viimeaikaiset", "Tyhjennä luettelo",
      "Tätä kuvaa ei enää ole, ja se poistettiin luettelosta:", "keskeytetty: piirros on kesken"}},
    {"fr",
     {"Affichage", "Ajuster à la fenêtre", "Ouvrir un fichier récent", "Effacer la liste",
      "Cette image n'existe plus ; elle a été retirée de la liste :",
      "interrompu : le dessin est inachevé"}},
    {"hu",
     {"Nézet", "Ablakhoz igazítás", "Legutóbbiak megnyitása", "Lista törlése",
      "Ez a kép már nem létezik, ezért kikerült a listából:", "leállítva: a rajz befejezetlen"}},
    {"it",
     {"Visualizza", "Adatta alla finestra", "Apri recenti", "Svuota l'elenco",
      "Questa immagine non esiste più ed è stata tolta dall'elenco:",
      "interrotto: il disegno è incompleto"}},
    {"lv",
     {"Skats", "Ietilpināt logā", "Atvērt nesenos", "Notīrīt sarakstu",
      "Šī attēla vairs nav; tas ir izņemts no saraksta:", "apturēts: zīmējums nav pabeigts"}},
    {"nl",
     {"Beeld", "Passend in venster", "Recent geopend", "Lijst wissen",
      "Deze afbeelding bestaat niet meer en is uit de lijst gehaald:",
      "gestopt: de tekening is onvoltooid"}},
    {"pl",
     {"Widok", "Dopasuj do okna", "Otwórz ostatnie", "Wyczyść listę",
      "Tego obrazu już nie ma; usunięto go z listy:", "przerwano: rysunek jest niedokończony"}},
    {"ro",
     {"Vizualizare", "Potrivire în fereastră", "Deschide recente", "Golește lista",
      "Această imagine nu mai există și a fost scoasă din listă:",
      "oprit: desenul este neterminat"}},
    {"ru",
     {"Вид", "По размеру окна", "Недавние изображения", "Очистить список",
      "Этого изображения больше нет; оно удалено из списка:", "остановлено: рисунок не завершён"}},
    {"sv",
     {"Visa", "Anpassa till fönstret", "Öppna senaste", "Töm listan",
      "Bilden finns inte längre och har tagits bort från listan:",
      "avbrutet: teckningen är ofullständig"}},
    {"tr",
     {"Görünüm", "Pencereye sığdır", "Son açılanlar", "Listeyi temizle",
      "Bu resim artık yok; listeden çıkarıldı:", "durduruldu: çizim tamamlanmadı"}},
    {"zh",
     {"视图", "适合窗口", "最近打开", "清除列表", "此图片已不存在，已从列表中移除：",
      "已停止：画作未完成"}},
};

}  // namespace

std::string_view ExtraTextIn(ExtraText text, std::string_view code) {
  const auto index = static_cast<std::size_t>(text);
  for (const Translation& t : kTranslations)
    if (t.code == code) return t.texts[index];
  return kTranslations[0].texts[index];
}

QString Tr(ExtraText text) {
  const std::string_view s = ExtraTextIn(text, CurrentLanguage().code);
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString Tr(TextRef text) {
  return text.extra != ExtraText::kCount ? Tr(text.extra) : Tr(text.line);
}

}  // namespace qy
