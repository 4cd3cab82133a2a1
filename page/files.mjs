// The page's files: the three whose addresses must stay (the page, its
// service worker, its manifest), the page's own that the build gives names
// carrying their content's hash, and the program's two, hashed too.
// tools/stamp-page.mjs stamps them and writes the hashed names into the
// service worker, which keeps them for playing offline.
export const keptFiles = ['index.html', 'service_worker.js', 'manifest.webmanifest'];
export const hashedFiles = ['page.css', 'page.js', 'picture.js', 'narration.js', 'leaving.js', 'touch.js', 'pads.js',
                            'keys_panel.js', 'friend.css', 'friend.js', 'icon.svg', 'icon_192.png', 'icon_512.png',
                            'icon_maskable_512.png', 'icon_180.png'];
export const programFiles = ['zoltbikes.js', 'zoltbikes.wasm'];
