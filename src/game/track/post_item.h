// A social post on the track. For now the picture it shows and the like number the runner takes
// when it runs into it; the post's thrown likes, money and virality come with the track objects.
#pragma once

#include <memory>

#include "host/component.h"
#include "host/registry.h"
#include "host/texture.h"

class PostItem : public host::Component {
  public:
    // The picture the post shows from its first frame on; the level hands out random ones.
    std::shared_ptr<host::Texture> _PostContent;
    int _LikeNumber = 0;  // likes the runner gains (or loses, below 0) when it runs into the post

    static void Describe(host::TypeBuilder<PostItem>& t);
};
