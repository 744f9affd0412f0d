#pragma once
// Builds the document an invoice or guarantee is forwarded as: an A4 text page with the record's
// lines and one page per photograph, each page with the footer picture, the subject as heading
// and an "n/N" counter. The document is drawn and saved on a worker; the photographs go in as
// the JPEG bytes they are, so the file is about the size of its photographs.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "modules/invoices/share/CustomFontResolver.hpp"

namespace Engine {
class Texture2D;
}

namespace Orvalis {

class PDFGenerator : public Engine::Component {
public:
    static constexpr const char* SHARE_FOLDER = "Temp_InvoiceShareDir";
    static constexpr std::size_t MAX_FILE_NAME_CHARACTERS = 100;

    static inline Engine::Ref<PDFGenerator> Instance;

    // Whole millimetres.
    int _pdfPageHeightmm = 297;
    int _pdfPageWidthmm = 210;
    int _pdfPageBaseHeightMarginmm = 10;
    int _pdfPageBaseWidthMarginmm = 10;
    int _pdfPagePageCountTextHeightmm = 5;
    int _pdfPagePageTitleTextHeightmm = 7;
    int _pdfPageDataTextHeightmm = 5;
    int _pdfPageDataTextNewLineOffsetmm = 1;
    int _pdfPageDataTextHeightMarginmm = 30;
    int _pdfPageDataTextWidthMarginmm = 30;
    int _pdfPageDataImageHeightMarginmm = 30;
    int _pdfPageDataImageWidthMarginmm = 30;
    std::shared_ptr<Engine::Texture2D> _pdfPageBackgroundFooterImage;
    float _pdfPageBackgroundFooterImageScaleFactor = 1;
    bool _imagesFirst = false;
    // Made from the footer picture at start.
    std::shared_ptr<const std::vector<std::uint8_t>> _pdfPageFooterImageByteArray;

    // The full path of the document, or empty when none was made.
    using SuccessCallback = std::function<void(const std::string& path)>;

    // Returns at once; `OnSuccess` runs later on the main thread (also when the build failed,
    // then with an empty path). `imageByteList` holds JPEG files and may be empty.
    void CreateInvoiceSharePDF(std::vector<std::vector<std::uint8_t>> imageByteList, std::vector<std::string> textList,
                               std::string subject, std::string title, std::filesystem::path applicationPersistentDataPath,
                               SuccessCallback OnSuccess);

    // The document's file name (without ".pdf") for a title: characters no file system takes
    // in a name become "_", surrounding blanks go, at most 100 characters; a title with
    // nothing left (or only dots) takes the subject's name instead, and that failing, "Invoice".
    static std::string SafeFileName(const std::string& title, const std::string& subject);

    // The resolver documents take their font from (installed when the registered instance starts).
    static std::shared_ptr<CustomFontResolver> FontResolver();

    // Component
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Orvalis
