import App from './app/App';
import { askHistoryBanksAtStart } from './app/useChequeSettings';
import { loadRemoteProfiles } from './remote/profiles';
import { startPage } from './shell/startup';

void startPage(document.getElementById('root')!, App, {
  loadRemoteProfiles,
  automation: navigator.webdriver === true,
  beforeRender: askHistoryBanksAtStart,
});
