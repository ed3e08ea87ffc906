// Bullet's memory: every allocation Bullet makes (its objects, shapes, broadphase proxies,
// tree nodes, arrays) comes from size-class free lists that keep the blocks handed back,
// so adding and removing objects in a running world allocates nothing once the lists
// hold enough. Installed before main, ahead of any Bullet object.
#pragma once

namespace pl::physics_detail {

// Installs the pool as Bullet's allocator (done at start-up; calling again does nothing).
void InstallBulletPool();

}  // namespace pl::physics_detail
