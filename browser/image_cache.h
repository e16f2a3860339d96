#ifndef BROWSER_IMAGE_CACHE_H_
#define BROWSER_IMAGE_CACHE_H_

#include <map>
#include <string>
#include <vector>

#include "include/base/cef_callback.h"
#include "include/base/cef_ref_counted.h"
#include "include/cef_image.h"
#include "include/wrapper/cef_helpers.h"

namespace client {

// The images of the Views windows (PNG or JPEG files, one per scale factor), read on CEF's
// user-blocking file thread and kept on the UI thread under their ids. Reference counted;
// destroyed on the UI thread.
class ImageCache : public base::RefCountedThreadSafe<ImageCache, CefDeleteOnThread<TID_UI>> {
 public:
  ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  enum ImageType { TYPE_NONE, TYPE_PNG, TYPE_JPEG };

  // One file of an image: a path (a resource name for internal images) and its scale.
  struct ImageRep {
    ImageRep(const std::string& path, float scale_factor);

    std::string path;
    float scale_factor;
  };
  using ImageRepSet = std::vector<ImageRep>;

  // One requested image: its id (the cache key) and its files, from the application's
  // resources when `internal`; `force_reload` drops a cached image of the id first.
  struct ImageInfo {
    ImageInfo(const std::string& id, const ImageRepSet& reps, bool internal, bool force_reload);

    // No image: always answered null, never loaded or cached.
    static ImageInfo Empty();
    static ImageInfo Create1x(const std::string& id, const std::string& path_1x, bool internal);
    static ImageInfo Create2x(const std::string& id, const std::string& path_1x,
                              const std::string& path_2x, bool internal);
    // The internal pair id + ".1x.png" and id + ".2x.png".
    static ImageInfo Create2x(const std::string& id);

    std::string id;
    ImageRepSet reps;
    bool internal;
    bool force_reload;
  };
  using ImageInfoSet = std::vector<ImageInfo>;

  // One image per request, in request order; null where there is none.
  using ImageSet = std::vector<CefRefPtr<CefImage>>;
  using LoadImagesCallback = base::OnceCallback<void(const ImageSet& images)>;

  // Any thread. Runs `callback` once on the UI thread with the images of `image_info`: the
  // cached ones at once, the others once their files were read. Failures are logged and
  // give null entries.
  void LoadImages(const ImageInfoSet& image_info, LoadImagesCallback callback);

  // UI thread. The image cached under `image_id`; null when there is none.
  CefRefPtr<CefImage> GetCachedImage(const std::string& image_id);

 private:
  friend struct CefDeleteOnThread<TID_UI>;
  friend class base::RefCountedThreadSafe<ImageCache, CefDeleteOnThread<TID_UI>>;

  // What was read for one request: the files' bytes, or the image cached before.
  struct ImageContent {
    struct RepContent {
      ImageType type;
      float scale_factor;
      std::string contents;
    };

    std::vector<RepContent> contents;
    CefRefPtr<CefImage> image;
  };
  using ImageContentSet = std::vector<ImageContent>;

  ~ImageCache();

  // File thread: reads the requests that `images` holds no image for.
  void LoadMissing(const ImageInfoSet& image_info, const ImageSet& images,
                   LoadImagesCallback callback);
  // File thread: reads every file of `info` into `content`; false at the first failure.
  static bool LoadImageContents(const ImageInfo& info, ImageContent* content);
  // UI thread: builds and caches the new images, then runs `callback`.
  void UpdateCache(const ImageInfoSet& image_info, const ImageContentSet& contents,
                   LoadImagesCallback callback);

  static ImageType GetImageType(const std::string& path);
  // UI thread: the image of `content`; null when it holds nothing or cannot be decoded.
  static CefRefPtr<CefImage> CreateImage(const std::string& image_id,
                                         const ImageContent& content);

  // UI thread only.
  std::map<std::string, CefRefPtr<CefImage>> image_map_;
};

}  // namespace client

#endif  // BROWSER_IMAGE_CACHE_H_
