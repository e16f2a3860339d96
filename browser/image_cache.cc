/*
 * Answers image requests from a map of CefImage objects and reads files for the ones it cannot
 * answer. A request starts in LoadImages on the UI thread, moves to LoadMissing on the file thread
 * when something is missing, and comes back through UpdateCache, which builds the images and runs
 * the callback. The map is touched only on the UI thread and so needs no lock; the file thread
 * works on the lists bound into its task. Entry i of the request, image and content lists belongs
 * to the same image throughout, so every step must keep their order and length.
 */
#include "browser/image_cache.h"

#include "common/file_util.h"
#include "common/resource_util.h"
#include "common/string_util.h"
#include "include/base/cef_logging.h"
#include "include/wrapper/cef_closure_task.h"

namespace client {

namespace {

// Marks a request for no image. LoadImages, LoadMissing and UpdateCache compare ids with it, so a
// real image must not use it as its id.
constexpr char kEmptyId[] = "__empty";

}  // namespace

ImageCache::ImageRep::ImageRep(const std::string& path, float scale_factor)
    : path(path), scale_factor(scale_factor) {}

ImageCache::ImageInfo::ImageInfo(const std::string& id, const ImageRepSet& reps, bool internal,
                                 bool force_reload)
    : id(id), reps(reps), internal(internal), force_reload(force_reload) {}

ImageCache::ImageInfo ImageCache::ImageInfo::Empty() {
  return ImageInfo(kEmptyId, ImageRepSet(), true, false);
}

ImageCache::ImageInfo ImageCache::ImageInfo::Create1x(const std::string& id,
                                                      const std::string& path_1x,
                                                      bool internal) {
  return ImageInfo(id, {ImageRep(path_1x, 1.0f)}, internal, false);
}

ImageCache::ImageInfo ImageCache::ImageInfo::Create2x(const std::string& id,
                                                      const std::string& path_1x,
                                                      const std::string& path_2x,
                                                      bool internal) {
  return ImageInfo(id, {ImageRep(path_1x, 1.0f), ImageRep(path_2x, 2.0f)}, internal, false);
}

ImageCache::ImageInfo ImageCache::ImageInfo::Create2x(const std::string& id) {
  // The id is also the stem of the resource names: "back" gives "back.1x.png" at scale 1.0 and
  // "back.2x.png" at 2.0.
  return Create2x(id, id + ".1x.png", id + ".2x.png", true);
}

ImageCache::ImageCache() = default;

ImageCache::~ImageCache() {
  CEF_REQUIRE_UI_THREAD();
}

void ImageCache::LoadImages(const ImageInfoSet& image_info, LoadImagesCallback callback) {
  // On another thread the method posts itself to the UI thread and starts over there. The bound
  // scoped_refptr keeps the cache alive until the task has run.
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::BindOnce(&ImageCache::LoadImages, scoped_refptr<ImageCache>(this),
                                       image_info, std::move(callback)));
    return;
  }
  ImageSet images;
  bool missing = false;
  for (const ImageInfo& info : image_info) {
    if (info.id == kEmptyId) {
      // The null holds the place in the list but does not count as missing, so it causes no trip
      // to the file thread.
      images.push_back(nullptr);
      continue;
    }
    const auto cached = image_map_.find(info.id);
    if (cached != image_map_.end() && !info.force_reload) {
      images.push_back(cached->second);
      continue;
    }
    // The old entry has to go now: UpdateCache stores with emplace, which would keep it and
    // discard the reloaded image. Until the reload ends, GetCachedImage returns null for this id.
    if (cached != image_map_.end())
      image_map_.erase(cached);
    images.push_back(nullptr);
    missing = true;
  }
  // With nothing to read, a caller on the UI thread gets its callback before LoadImages returns.
  if (!missing) {
    std::move(callback).Run(images);
    return;
  }
  CefPostTask(TID_FILE_USER_BLOCKING,
              base::BindOnce(&ImageCache::LoadMissing, scoped_refptr<ImageCache>(this),
                             image_info, images, std::move(callback)));
}

CefRefPtr<CefImage> ImageCache::GetCachedImage(const std::string& image_id) {
  CEF_REQUIRE_UI_THREAD();
  const auto cached = image_map_.find(image_id);
  return cached == image_map_.end() ? nullptr : cached->second;
}

void ImageCache::LoadMissing(const ImageInfoSet& image_info, const ImageSet& images,
                             LoadImagesCallback callback) {
  ImageContentSet contents(image_info.size());
  for (size_t i = 0; i < image_info.size(); ++i) {
    // A null entry is either an empty request or an image still to be read; the id tells them
    // apart.
    if (images[i])
      contents[i].image = images[i];
    else if (image_info[i].id != kEmptyId)
      LoadImageContents(image_info[i], &contents[i]);
  }
  CefPostTask(TID_UI, base::BindOnce(&ImageCache::UpdateCache, scoped_refptr<ImageCache>(this),
                                     image_info, contents, std::move(callback)));
}

bool ImageCache::LoadImageContents(const ImageInfo& info, ImageContent* content) {
  for (const ImageRep& rep : info.reps) {
    const ImageType type = GetImageType(rep.path);
    std::string bytes;
    // The type is tested first, so a path with an unsupported extension is never opened. It is
    // then logged as a failure, as is an empty file.
    const bool read =
        type != TYPE_NONE && (info.internal ? LoadBinaryResource(rep.path.c_str(), bytes)
                                            : file_util::ReadFileToString(rep.path, &bytes));
    if (!read || bytes.empty()) {
      LOG(ERROR) << "Failed to load image " << info.id << " from path " << rep.path;
      return false;
    }
    content->contents.push_back({type, rep.scale_factor, std::move(bytes)});
  }
  return true;
}

void ImageCache::UpdateCache(const ImageInfoSet& image_info, const ImageContentSet& contents,
                             LoadImagesCallback callback) {
  ImageSet images;
  for (size_t i = 0; i < image_info.size(); ++i) {
    if (contents[i].image) {
      images.push_back(contents[i].image);
    } else if (image_info[i].id == kEmptyId) {
      images.push_back(nullptr);
    } else {
      // An uncached id that is requested twice in one list is also built twice: each entry gets
      // its own image, and the map keeps the first.
      CefRefPtr<CefImage> image = CreateImage(image_info[i].id, contents[i]);
      image_map_.emplace(image_info[i].id, image);  // the first image of an id stays
      images.push_back(image);
    }
  }
  std::move(callback).Run(images);
}

ImageCache::ImageType ImageCache::GetImageType(const std::string& path) {
  // Only the extension decides, whatever its case; the bytes are not looked at.
  const std::string extension = AsciiStrToLower(file_util::GetFileExtension(path));
  if (extension == "png")
    return TYPE_PNG;
  if (extension == "jpg" || extension == "jpeg")
    return TYPE_JPEG;
  return TYPE_NONE;
}

CefRefPtr<CefImage> ImageCache::CreateImage(const std::string& image_id,
                                            const ImageContent& content) {
  if (content.contents.empty())
    return nullptr;
  CefRefPtr<CefImage> image = CefImage::CreateImage();
  for (const ImageContent::RepContent& rep : content.contents) {
    const bool png = rep.type == TYPE_PNG;
    const bool added =
        png ? image->AddPNG(rep.scale_factor, rep.contents.data(), rep.contents.size())
            : rep.type == TYPE_JPEG &&
                  image->AddJPEG(rep.scale_factor, rep.contents.data(), rep.contents.size());
    // One file that cannot be added drops the whole image, so no image is returned with one of its
    // scales left out.
    if (!added) {
      LOG(ERROR) << "Failed to create image " << image_id << (png ? " for PNG@" : " for JPG@")
                 << rep.scale_factor;
      return nullptr;
    }
  }
  return image;
}

}  // namespace client
