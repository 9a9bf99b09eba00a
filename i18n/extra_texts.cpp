/*
 * Keeps the texts that the line tables lack, for nineteen language codes, in one compile-time
 * table whose rows hold the texts in ExtraText order. ExtraTextIn picks a row by code, searching
 * from the top and falling back to the first row, which is English. Tr turns that text into a
 * QString for the language CurrentLanguage reports. Tr(TextRef) routes a caption to a fixed name,
 * to this table or to the language's line table, checked in that order.
 */
#include "i18n/extra_texts.h"

#include <array>

#include "i18n/apply_language.h"
#include "i18n/tr.h"

namespace qy {

namespace {

// The number of real enumerators before the sentinel, so eighteen texts per row. It sizes every
// row: a new enumerator placed before kCount needs a text in each row, or that row's missing texts
// are value-initialised empty views, which still compiles.
constexpr int kCount = static_cast<int>(ExtraText::kCount);

// One row of the table: a language code and its texts. Everything is constexpr string_views over
// string literals, so no row is built or allocated at run time and the views never dangle.
struct Translation {
  // Compared with Language::code, the same two-letter ISO 639-1 code kLanguages uses, e.g. "de". A
  // code missing from the table gets the English row, not an error.
  std::string_view code;
  // Slot i holds the text of the ExtraText whose underlying value is i, so the order of the
  // initialisers must follow the enum exactly: a swapped pair would show the wrong caption without
  // any warning.
  std::array<std::string_view, kCount> texts;
};

// In the order of ExtraText. English first: the text for any language not listed.
constexpr Translation kTranslations[] = {
    {"en",
     {"View", "Zoom to fit", "Open recent", "Clear the list",
      "This picture is no longer there; it was taken off the list:",
      "stopped: the drawing is unfinished", "%1 pictures written to %2",
      "These pictures could not be converted:",
      "Set the style on this first picture, then press %2 to convert all %1 pictures. Cancel or "
      "Escape ends the batch without writing anything.",
      "Quillory script file", "Resize image", "The picture could not be opened.",
      "The drawing could not be saved.", "The picture could not be downloaded.",
      "The wallpaper could not be written.", "File not found", "Print to PDF file…",
      "No printer is installed"}},
    {"af",
     {"Beeld", "Pas in venster", "Onlangse prente", "Maak die lys skoon",
      "Hierdie prent is nie meer daar nie en is van die lys verwyder:",
      "gestop: die tekening is onvoltooid", "%1 prente na %2 geskryf",
      "Hierdie prente kon nie omgeskakel word nie:",
      "Stel die styl op hierdie eerste prent in en druk dan %2 om al %1 prente om te skakel. "
      "Kanselleer of Escape beëindig die bondelverwerking sonder om iets te skryf.",
      "Quillory-skriplêer", "Verander prentgrootte", "Die prent kon nie oopgemaak word nie.",
      "Die tekening kon nie gestoor word nie.", "Die prent kon nie afgelaai word nie.",
      "Die agtergrondprent kon nie geskryf word nie.", "Lêer nie gevind nie", "Druk na PDF-lêer…",
      "Geen drukker is geïnstalleer nie"}},
    {"ar",
     {"عرض", "ملاءمة للنافذة", "الصور الأخيرة", "مسح القائمة",
      "لم تعد هذه الصورة موجودة، وقد أزيلت من القائمة:", "توقف: الرسم غير مكتمل",
      "تمت كتابة %1 صورة في %2", "تعذّر تحويل هذه الصور:",
      "اضبط النمط على هذه الصورة الأولى، ثم اضغط %2 لتحويل الصور الـ %1 كلها. الإلغاء أو مفتاح "
      "Escape ينهي المعالجة دون كتابة أي شيء.",
      "ملف نص Quillory البرمجي", "تغيير حجم الصورة", "تعذّر فتح الصورة.", "تعذّر حفظ الرسم.",
      "تعذّر تنزيل الصورة.", "تعذّرت كتابة خلفية سطح المكتب.", "الملف غير موجود",
      "طباعة إلى ملف PDF…", "لا توجد طابعة مثبتة"}},
    {"cs",
     {"Zobrazení", "Přizpůsobit oknu", "Otevřít nedávné", "Vymazat seznam",
      "Tento obrázek už neexistuje, byl odebrán ze seznamu:", "zastaveno: kresba není dokončená",
      "Zapsáno obrázků: %1 do %2", "Tyto obrázky nebylo možné převést:",
      "Nastavte styl na tomto prvním obrázku a potom stiskněte %2, aby se převedlo všech %1 "
      "obrázků. Zrušit nebo Escape ukončí dávku, aniž by se cokoli zapsalo.",
      "Soubor skriptu Quillory", "Změnit velikost obrázku", "Obrázek nelze otevřít.",
      "Kresbu nelze uložit.", "Obrázek nelze stáhnout.", "Tapetu nelze zapsat.",
      "Soubor nebyl nalezen", "Tisk do souboru PDF…", "Není nainstalována žádná tiskárna"}},
    {"de",
     {"Ansicht", "An Fenster anpassen", "Zuletzt geöffnet", "Liste leeren",
      "Dieses Bild ist nicht mehr vorhanden und wurde aus der Liste entfernt:",
      "abgebrochen: die Zeichnung ist unvollständig", "%1 Bilder nach %2 geschrieben",
      "Diese Bilder konnten nicht umgewandelt werden:",
      "Stellen Sie den Stil an diesem ersten Bild ein und drücken Sie dann %2, um alle %1 Bilder "
      "umzuwandeln. Abbrechen oder Escape beendet die Stapelverarbeitung, ohne etwas zu "
      "schreiben.",
      "Quillory-Skriptdatei", "Bildgröße ändern", "Das Bild konnte nicht geöffnet werden.",
      "Die Zeichnung konnte nicht gespeichert werden.",
      "Das Bild konnte nicht heruntergeladen werden.",
      "Das Hintergrundbild konnte nicht geschrieben werden.", "Datei nicht gefunden",
      "In PDF-Datei drucken…", "Kein Drucker installiert"}},
    {"el",
     {"Προβολή", "Προσαρμογή στο παράθυρο", "Άνοιγμα πρόσφατων", "Εκκαθάριση λίστας",
      "Αυτή η εικόνα δεν υπάρχει πια και αφαιρέθηκε από τη λίστα:",
      "διακόπηκε: το σχέδιο είναι ημιτελές", "Γράφτηκαν %1 εικόνες στο %2",
      "Αυτές οι εικόνες δεν μπόρεσαν να μετατραπούν:",
      "Ρυθμίστε το στυλ σε αυτή την πρώτη εικόνα και πατήστε %2 για να μετατραπούν και οι %1 "
      "εικόνες. Το Άκυρο ή το Escape τερματίζει τη μαζική επεξεργασία χωρίς να γραφτεί τίποτα.",
      "Αρχείο σεναρίου Quillory", "Αλλαγή μεγέθους εικόνας", "Δεν ήταν δυνατό να ανοίξει η εικόνα.",
      "Δεν ήταν δυνατή η αποθήκευση του σχεδίου.", "Δεν ήταν δυνατή η λήψη της εικόνας.",
      "Δεν ήταν δυνατή η εγγραφή της ταπετσαρίας.", "Το αρχείο δεν βρέθηκε",
      "Εκτύπωση σε αρχείο PDF…", "Δεν υπάρχει εγκατεστημένος εκτυπωτής"}},
    {"es",
     {"Ver", "Ajustar a la ventana", "Abrir recientes", "Vaciar la lista",
      "Esta imagen ya no existe y se ha quitado de la lista:",
      "detenido: el dibujo está incompleto", "%1 imágenes guardadas en %2",
      "No se pudieron convertir estas imágenes:",
      "Ajuste el estilo en esta primera imagen y pulse %2 para convertir las %1 imágenes. Cancelar "
      "o Escape termina el lote sin escribir nada.",
      "Archivo de guion de Quillory", "Cambiar el tamaño de la imagen",
      "No se pudo abrir la imagen.", "No se pudo guardar el dibujo.",
      "No se pudo descargar la imagen.", "No se pudo escribir el fondo de escritorio.",
      "No se encontró el archivo", "Imprimir en archivo PDF…",
      "No hay ninguna impresora instalada"}},
    {"fi",
     {"Näytä", "Sovita ikkunaan", "Avaa viimeaikaiset", "Tyhjennä luettelo",
      "Tätä kuvaa ei enää ole, ja se poistettiin luettelosta:", "keskeytetty: piirros on kesken",
      "%1 kuvaa tallennettu kansioon %2", "Näitä kuvia ei voitu muuntaa:",
      "Säädä tyyli tässä ensimmäisessä kuvassa ja paina sitten %2 muuntaaksesi kaikki %1 kuvaa. "
      "Peruuta tai Esc lopettaa eräajon kirjoittamatta mitään.",
      "Quillory-komentosarjatiedosto", "Muuta kuvan kokoa", "Kuvaa ei voitu avata.",
      "Piirrosta ei voitu tallentaa.", "Kuvaa ei voitu ladata.", "Taustakuvaa ei voitu kirjoittaa.",
      "Tiedostoa ei löytynyt", "Tulosta PDF-tiedostoon…", "Tulostinta ei ole asennettu"}},
    {"fr",
     {"Affichage", "Ajuster à la fenêtre", "Ouvrir un fichier récent", "Effacer la liste",
      "Cette image n'existe plus ; elle a été retirée de la liste :",
      "interrompu : le dessin est inachevé", "%1 images enregistrées dans %2",
      "Ces images n'ont pas pu être converties :",
      "Réglez le style sur cette première image, puis appuyez sur %2 pour convertir les %1 images. "
      "Annuler ou Échap arrête le traitement par lots sans rien écrire.",
      "Fichier de script Quillory", "Redimensionner l'image", "L'image n'a pas pu être ouverte.",
      "Le dessin n'a pas pu être enregistré.", "L'image n'a pas pu être téléchargée.",
      "Le fond d'écran n'a pas pu être écrit.", "Fichier introuvable",
      "Imprimer dans un fichier PDF…", "Aucune imprimante installée"}},
    {"hu",
     {"Nézet", "Ablakhoz igazítás", "Legutóbbiak megnyitása", "Lista törlése",
      "Ez a kép már nem létezik, ezért kikerült a listából:", "leállítva: a rajz befejezetlen",
      "%1 kép mentve ide: %2", "Ezeket a képeket nem sikerült átalakítani:",
      "Állítsa be a stílust ezen az első képen, majd nyomja meg a(z) %2 gombot mind a(z) %1 kép "
      "átalakításához. A Mégse vagy az Escape semmit sem ír, és befejezi a kötegelt "
      "feldolgozást.",
      "Quillory szkriptfájl", "Kép átméretezése", "A képet nem sikerült megnyitni.",
      "A rajzot nem sikerült menteni.", "A képet nem sikerült letölteni.",
      "A háttérképet nem sikerült kiírni.", "A fájl nem található", "Nyomtatás PDF-fájlba…",
      "Nincs telepített nyomtató"}},
    {"it",
     {"Visualizza", "Adatta alla finestra", "Apri recenti", "Svuota l'elenco",
      "Questa immagine non esiste più ed è stata tolta dall'elenco:",
      "interrotto: il disegno è incompleto", "%1 immagini salvate in %2",
      "Non è stato possibile convertire queste immagini:",
      "Imposta lo stile su questa prima immagine, poi premi %2 per convertire tutte le %1 "
      "immagini. Annulla o Esc termina l'elaborazione senza scrivere nulla.",
      "File di script di Quillory", "Ridimensiona immagine",
      "Non è stato possibile aprire l'immagine.", "Non è stato possibile salvare il disegno.",
      "Non è stato possibile scaricare l'immagine.", "Non è stato possibile scrivere lo sfondo.",
      "File non trovato", "Stampa su file PDF…", "Nessuna stampante installata"}},
    {"lv",
     {"Skats", "Ietilpināt logā", "Atvērt nesenos", "Notīrīt sarakstu",
      "Šī attēla vairs nav; tas ir izņemts no saraksta:", "apturēts: zīmējums nav pabeigts",
      "%1 attēli saglabāti mapē %2", "Šos attēlus nevarēja pārveidot:",
      "Iestatiet stilu šajā pirmajā attēlā un pēc tam nospiediet %2, lai pārveidotu visus %1 "
      "attēlus. Atcelt vai Escape beidz pakešapstrādi, neko neierakstot.",
      "Quillory skripta fails", "Mainīt attēla izmēru", "Attēlu nevarēja atvērt.",
      "Zīmējumu nevarēja saglabāt.", "Attēlu nevarēja lejupielādēt.",
      "Darbvirsmas fonu nevarēja ierakstīt.", "Fails nav atrasts", "Drukāt PDF failā…",
      "Nav instalēts neviens printeris"}},
    {"nl",
     {"Beeld", "Passend in venster", "Recent geopend", "Lijst wissen",
      "Deze afbeelding bestaat niet meer en is uit de lijst gehaald:",
      "gestopt: de tekening is onvoltooid", "%1 afbeeldingen opgeslagen in %2",
      "Deze afbeeldingen konden niet worden omgezet:",
      "Stel de stijl in op deze eerste afbeelding en druk dan op %2 om alle %1 afbeeldingen om te "
      "zetten. Annuleren of Escape beëindigt de batch zonder iets op te slaan.",
      "Quillory-scriptbestand", "Afbeeldingsgrootte wijzigen",
      "De afbeelding kon niet worden geopend.", "De tekening kon niet worden opgeslagen.",
      "De afbeelding kon niet worden gedownload.", "De achtergrond kon niet worden geschreven.",
      "Bestand niet gevonden", "Afdrukken naar PDF-bestand…", "Geen printer geïnstalleerd"}},
    {"pl",
     {"Widok", "Dopasuj do okna", "Otwórz ostatnie", "Wyczyść listę",
      "Tego obrazu już nie ma; usunięto go z listy:", "przerwano: rysunek jest niedokończony",
      "Zapisano obrazy (%1) w %2", "Nie udało się przekształcić tych obrazów:",
      "Ustaw styl na tym pierwszym obrazie, a następnie naciśnij %2, aby przekształcić wszystkie "
      "obrazy (%1). Anuluj lub Escape kończy przetwarzanie wsadowe bez zapisywania czegokolwiek.",
      "Plik skryptu Quillory", "Zmień rozmiar obrazu", "Nie udało się otworzyć obrazu.",
      "Nie udało się zapisać rysunku.", "Nie udało się pobrać obrazu.",
      "Nie udało się zapisać tapety.", "Nie znaleziono pliku", "Drukuj do pliku PDF…",
      "Brak zainstalowanej drukarki"}},
    {"ro",
     {"Vizualizare", "Potrivire în fereastră", "Deschide recente", "Golește lista",
      "Această imagine nu mai există și a fost scoasă din listă:", "oprit: desenul este neterminat",
      "%1 imagini salvate în %2", "Aceste imagini nu au putut fi convertite:",
      "Stabiliți stilul pe această primă imagine, apoi apăsați %2 pentru a converti toate cele %1 "
      "imagini. Anulare sau Escape încheie procesarea fără a scrie nimic.",
      "Fișier script Quillory", "Redimensionează imaginea", "Imaginea nu a putut fi deschisă.",
      "Desenul nu a putut fi salvat.", "Imaginea nu a putut fi descărcată.",
      "Imaginea de fundal nu a putut fi scrisă.", "Fișierul nu a fost găsit",
      "Tipărire în fișier PDF…", "Nicio imprimantă instalată"}},
    {"ru",
     {"Вид", "По размеру окна", "Недавние изображения", "Очистить список",
      "Этого изображения больше нет; оно удалено из списка:", "остановлено: рисунок не завершён",
      "Сохранено изображений: %1 в %2", "Не удалось преобразовать эти изображения:",
      "Настройте стиль на этом первом изображении и нажмите %2, чтобы преобразовать все "
      "изображения (%1). «Отмена» или Escape завершает пакетную обработку, ничего не записывая.",
      "Файл сценария Quillory", "Изменить размер изображения", "Не удалось открыть изображение.",
      "Не удалось сохранить рисунок.", "Не удалось загрузить изображение.",
      "Не удалось записать обои.", "Файл не найден", "Печать в файл PDF…",
      "Принтер не установлен"}},
    {"sv",
     {"Visa", "Anpassa till fönstret", "Öppna senaste", "Töm listan",
      "Bilden finns inte längre och har tagits bort från listan:",
      "avbrutet: teckningen är ofullständig", "%1 bilder sparade i %2",
      "Dessa bilder kunde inte konverteras:",
      "Ställ in stilen på den här första bilden och tryck sedan på %2 för att konvertera alla %1 "
      "bilder. Avbryt eller Esc avslutar batchen utan att något skrivs.",
      "Quillory-skriptfil", "Ändra bildstorlek", "Bilden kunde inte öppnas.",
      "Teckningen kunde inte sparas.", "Bilden kunde inte hämtas.",
      "Skrivbordsbakgrunden kunde inte skrivas.", "Filen hittades inte", "Skriv ut till PDF-fil…",
      "Ingen skrivare installerad"}},
    {"tr",
     {"Görünüm", "Pencereye sığdır", "Son açılanlar", "Listeyi temizle",
      "Bu resim artık yok; listeden çıkarıldı:", "durduruldu: çizim tamamlanmadı",
      "%1 resim %2 klasörüne yazıldı", "Bu resimler dönüştürülemedi:",
      "Stili bu ilk resimde ayarlayın, ardından %1 resmin tümünü dönüştürmek için %2 düğmesine "
      "basın. İptal veya Escape hiçbir şey yazmadan toplu işlemi bitirir.",
      "Quillory betik dosyası", "Resmi yeniden boyutlandır", "Resim açılamadı.",
      "Çizim kaydedilemedi.", "Resim indirilemedi.", "Duvar kâğıdı yazılamadı.", "Dosya bulunamadı",
      "PDF dosyasına yazdır…", "Yüklü yazıcı yok"}},
    {"zh",
     {"视图", "适合窗口", "最近打开", "清除列表", "此图片已不存在，已从列表中移除：",
      "已停止：画作未完成", "已将 %1 张图片写入 %2", "以下图片无法转换：",
      "请在这第一张图片上设置风格，然后按 %2 转换全部 %1 张图片。按取消或 Esc "
      "将结束批处理，不写入任何文件。",
      "Quillory 脚本文件", "调整图像大小", "无法打开图片。", "无法保存画作。", "无法下载图片。",
      "无法写入桌面壁纸。", "找不到文件", "打印到 PDF 文件…", "未安装打印机"}},
};

}  // namespace

// Linear search over the nineteen rows, returning a view into a static literal that stays valid
// for the whole run. `text` must be one of the real enumerators, because it is used as an index
// into a kCount-long array. Tr(TextRef) tests for the kCount sentinel before it comes here.
std::string_view ExtraTextIn(ExtraText text, std::string_view code) {
  // The enum's underlying value becomes the slot index, e.g. ExtraText::ZoomToFit, the second
  // enumerator, gives index 1.
  const auto index = static_cast<std::size_t>(text);
  // The first row whose code matches wins. The codes are distinct, so the order of the rows
  // matters only for the fallback below.
  for (const Translation& t : kTranslations)
    if (t.code == code) return t.texts[index];
  // No row matched, so row 0, English, answers. For instance code "ja" with ExtraText::ViewMenu
  // gives "View". An empty code falls here as well, since no row has an empty code.
  return kTranslations[0].texts[index];
}

// The caption a window shows for one of these texts, in whatever language was applied last.
QString Tr(ExtraText text) {
  // CurrentLanguage returns English until ApplyLanguage has run, so texts asked for during
  // start-up come out in English. A language applied later takes effect at the next call, not in
  // strings already fetched.
  const std::string_view s = ExtraTextIn(text, CurrentLanguage().code);
  // The length is passed explicitly because a string_view need not end in a terminator. The
  // literals are UTF-8, which covers the Cyrillic, Greek, Arabic and Chinese rows and the "…"
  // ellipsis.
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString Tr(TextRef text) {
  // A fixed name is shown untranslated and read up to its terminator. It is checked first so that
  // a style name reads the same in every language.
  if (text.fixed) return QString::fromUtf8(text.fixed);
  // kCount doubles as "no extra text" here. Only when extra holds a real enumerator is the extra
  // table consulted; otherwise `line` goes to the Tr overload for a line of the language's table.
  return text.extra != ExtraText::kCount ? Tr(text.extra) : Tr(text.line);
}

}  // namespace qy
