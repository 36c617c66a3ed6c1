// A social post on the track. For now only the picture it shows; the post's likes, money and
// virality come with the track objects.
#pragma once

#include <memory>

#include "host/component.h"
#include "host/registry.h"
#include "host/texture.h"

class PostItem : public host::Component {
  public:
    // The picture the post shows from its first frame on; the level hands out random ones.
    std::shared_ptr<host::Texture> _PostContent;

    static void Describe(host::TypeBuilder<PostItem>& t);
};
