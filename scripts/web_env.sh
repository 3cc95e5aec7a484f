# Sourced by the web scripts: where the web libraries are cached, and what Debian's emscripten
# needs to run when the system's node is not Debian's own.
MZ_WEB_CACHE=${MZ_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mzfootball-web}
MZ_WEB_PREFIX=$MZ_WEB_CACHE/prefix
export MZ_WEB_CACHE MZ_WEB_PREFIX
# Debian's emscripten loads its JavaScript helpers (acorn) from Debian's node modules folder.
if [[ -d /usr/share/nodejs ]]; then
  case ":${NODE_PATH:-}:" in *:/usr/share/nodejs:*) ;; *) export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} ;; esac
fi
