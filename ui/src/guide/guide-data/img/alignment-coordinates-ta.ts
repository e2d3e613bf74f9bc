import { coordinates } from '../drawings';

export default coordinates("X+ வலப்புறம், Y+ கீழ்நோக்கி உள்ள காசோலை", ["X+", "Y+"]);
