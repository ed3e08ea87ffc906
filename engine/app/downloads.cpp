// Downloads::Offer (platform/app.h): in the browser the page turns the file into a Blob
// and clicks a hidden link to it that carries the download attribute; the desktop has
// nothing to do.
#include "platform/app.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// The link's address is let go a minute later, long after the browser has taken the data.
EM_JS(int, pl_offer_download, (const char* path, const char* type), {
  try {
    const file = UTF8ToString(path);
    const data = FS.readFile(file);
    const name = file.substring(file.lastIndexOf("/") + 1);
    const url = URL.createObjectURL(new Blob([data], { type: UTF8ToString(type) }));
    const a = document.createElement("a");
    a.href = url;
    a.download = name;
    a.style.display = "none";
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    console.log("pitchline-page: download offered: " + name + " (" + data.length + " bytes)");
    return 1;
  } catch (e) {
    console.warn("pitchline-page: download refused: " + e);
    return 0;
  }
});

}  // namespace

namespace pl {

bool Downloads::Offer(const std::string& path, std::string_view mimeType) {
  if (!pl_offer_download(path.c_str(), std::string(mimeType).c_str())) return false;
  std::remove(path.c_str());  // the download holds the data; the page's memory lets it go
  return true;
}

}  // namespace pl

#else

namespace pl {

bool Downloads::Offer(const std::string&, std::string_view) { return false; }

}  // namespace pl

#endif
